// The dustline executable; everything it does is in App.
#include "app/App.h"

#include <iostream>

int main(int argc, char** argv) { return App::Main(argc, argv, std::cout, std::cerr); }

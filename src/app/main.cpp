#include <cstdio>

int main() {
  std::puts("dustline: starting");
  return 0;
}

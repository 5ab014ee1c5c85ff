// The one copy of the JSON library's heavy templates for nlohmann::json that the test
// and fuzz builds share (see cmake/json/nlohmann/json.hpp).
#include <nlohmann/json.hpp>
#ifdef DUSTLINE_JSON_INSTANCES_OF
DUSTLINE_JSON_INSTANCES_OF(template, nlohmann::json)
#endif

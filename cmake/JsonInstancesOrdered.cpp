// The one copy of the JSON library's heavy templates for nlohmann::ordered_json that the
// test and fuzz builds share (see cmake/json/nlohmann/json.hpp); apart from
// JsonInstances.cpp so that the two compile side by side.
#include <nlohmann/json.hpp>
#ifdef DUSTLINE_JSON_INSTANCES_OF
DUSTLINE_JSON_INSTANCES_OF(template, nlohmann::ordered_json, nlohmann::ordered_map)
#endif

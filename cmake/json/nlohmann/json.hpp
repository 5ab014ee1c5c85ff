// Stands in front of the system's <nlohmann/json.hpp> in the test and fuzz builds
// (CMakeLists.txt, DUSTLINE_SHARED_JSON). It includes the real header, then declares
// the library's heaviest class templates (the value types, their parsers, lexers,
// reader callbacks and writer) as instantiated elsewhere: cmake/JsonInstances*.cpp
// instantiate them once, in dustline_platform, so the many files that read or write
// JSON no longer each compile their own copy under the sanitizers. Same header, same
// types, same behaviour; another version of the library is left as it is.
#pragma once
#include_next <nlohmann/json.hpp>

#if defined(NLOHMANN_JSON_VERSION_MAJOR) && NLOHMANN_JSON_VERSION_MAJOR == 3 && NLOHMANN_JSON_VERSION_MINOR == 11
// KIND is "extern template" (declared here) or "template" (instantiated there, after
// these declarations); J is the value type, the rest its basic_json arguments.
#define DUSTLINE_JSON_INSTANCES_OF(KIND, J, ...)                                                           \
  KIND class nlohmann::basic_json<__VA_ARGS__>;                                                            \
  KIND class nlohmann::detail::serializer<J>;                                                              \
  KIND class nlohmann::detail::json_sax_dom_parser<J>;                                                     \
  KIND class nlohmann::detail::json_sax_dom_callback_parser<J>;                                            \
  KIND class nlohmann::detail::lexer<J, nlohmann::detail::input_stream_adapter>;                           \
  KIND class nlohmann::detail::parser<J, nlohmann::detail::input_stream_adapter>;                          \
  KIND class nlohmann::detail::lexer<J, nlohmann::detail::iterator_input_adapter<const char*>>;            \
  KIND class nlohmann::detail::parser<J, nlohmann::detail::iterator_input_adapter<const char*>>;           \
  KIND class nlohmann::detail::lexer<J, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>; \
  KIND class nlohmann::detail::parser<J, nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;
DUSTLINE_JSON_INSTANCES_OF(extern template, nlohmann::json)
DUSTLINE_JSON_INSTANCES_OF(extern template, nlohmann::ordered_json, nlohmann::ordered_map)
#endif

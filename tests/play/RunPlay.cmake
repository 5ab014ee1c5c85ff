# Runs one play script as a test: dustline --play SCRIPT on a fresh data
# directory, and checks what README.md in this folder describes.
#   cmake -DDUSTLINE=<exe> -DSCRIPT=<file.play> -DWORK=<scratch dir> -DROOT=<repository> -P RunPlay.cmake

get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
file(READ ${SCRIPT} text)

set(expected_exit 0)
if(text MATCHES "(^|\n)# exit ([0-9]+)")
  set(expected_exit ${CMAKE_MATCH_2})
endif()
set(twice FALSE)
if(text MATCHES "(^|\n)# same output twice")
  set(twice TRUE)
endif()

# "# needs FILE..." (paths from the repository root): content the script plays that
# is not shipped yet; without it the test is skipped, not failed.
string(REGEX MATCHALL "(^|\n)# needs [^\n]*" needs_lines "${text}")
foreach(line IN LISTS needs_lines)
  string(REGEX REPLACE "^\n?# needs " "" files "${line}")
  separate_arguments(files)
  foreach(f IN LISTS files)
    if(NOT EXISTS ${ROOT}/${f})
      message("PLAY SKIPPED: ${name} needs ${f}, which is not there yet")
      return()
    endif()
  endforeach()
endforeach()

# "# options ARGS...": more command-line options for the run (such as --dev-tools).
set(extra_options "")
string(REGEX MATCH "(^|\n)# options [^\n]*" options_line "${text}")
if(options_line)
  string(REGEX REPLACE "^\n?# options " "" extra_options "${options_line}")
  separate_arguments(extra_options)
endif()

function(play_once run out_var stdout_var)
  set(data ${WORK}/${run}/data)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${data})
  if(IS_DIRECTORY ${dir}/${name}.data)
    file(COPY ${dir}/${name}.data/ DESTINATION ${data})
  endif()
  execute_process(COMMAND ${DUSTLINE} --data ${data} ${extra_options} --play ${SCRIPT}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  message("${out}")
  if(err)
    message("stderr:\n${err}")
  endif()
  if(NOT rc STREQUAL "${expected_exit}")
    message(FATAL_ERROR "${name}: exit code ${rc}, expected ${expected_exit}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  set(${stdout_var} "${out}" PARENT_SCOPE)
endfunction()

play_once(first output printed)

# NAME.out: lines that must appear in the output, in this order.
if(EXISTS ${dir}/${name}.out)
  file(STRINGS ${dir}/${name}.out wanted)
  set(rest "${output}")
  foreach(line IN LISTS wanted)
    if(line STREQUAL "")
      continue()
    endif()
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the output lacks, after the lines before it:\n${line}")
    endif()
    string(LENGTH "${line}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
  endforeach()
endif()

if(twice)
  # What the script prints (the log on stderr names the run's new account).
  play_once(second again_all again)
  if(NOT printed STREQUAL again)
    file(WRITE ${WORK}/first.txt "${printed}")
    file(WRITE ${WORK}/second.txt "${again}")
    message(FATAL_ERROR "${name}: a second run on a copy of the same data printed something else "
                        "(see ${WORK}/first.txt and second.txt)")
  endif()
endif()

# tracewell-host render on a WAV file: the product passes its input through
# unchanged and writes the scope's curves. A generated signal rendered once
# gives the input file; rendering that file again must give the same bytes.
# Run with -DHOST=<tracewell-host> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(step "--signal;sine;--seconds;1;${WORK}/input.wav"
             "--set;Delay=12.5;--set;View Mode=Loop;${WORK}/input.wav;${WORK}/output.wav")
  execute_process(COMMAND ${HOST} render ${step} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "render ${step} failed (${result}): ${output}")
  endif()
endforeach()
# The samples after the "data" chunk's header; the headers before it may hold
# the time of writing.
function(read_samples path out)
  file(READ ${path} bytes HEX LIMIT 4096)
  set(at -1)
  foreach(offset RANGE 12 4080 2)
    string(SUBSTRING "${bytes}" ${offset} 8 name)
    if(name STREQUAL "64617461")
      math(EXPR at "${offset} + 16")
      break()
    endif()
  endforeach()
  if(at LESS 0)
    message(FATAL_ERROR "${path} has no data chunk")
  endif()
  file(READ ${path} bytes HEX)
  string(SUBSTRING "${bytes}" ${at} -1 samples)
  set(${out} "${samples}" PARENT_SCOPE)
endfunction()
read_samples(${WORK}/input.wav input)
read_samples(${WORK}/output.wav output)
string(LENGTH "${input}" length)
if(NOT input STREQUAL output OR length LESS 300000)
  message(FATAL_ERROR "the rendered audio differs from its input")
endif()
file(STRINGS ${WORK}/output.wav.curves.csv rows)
list(GET rows 0 header)
if(NOT header STREQUAL "index,\"Waveform (1)\",\"Histogram (1)\",\"Waveform (2)\",\"Histogram (2)\"")
  message(FATAL_ERROR "unexpected curves header: ${header}")
endif()
list(LENGTH rows count)
if(count LESS 100 OR NOT rows MATCHES ";[0-9]+,-?0\\.[0-9]*[1-9]")
  message(FATAL_ERROR "the curves show no signal (${count} rows)")
endif()
# Automation the render never reaches is named once.
file(WRITE ${WORK}/late.txt "0 Delay 1\n44100 Delay 2\n90000 Delay 3\n")
execute_process(COMMAND ${HOST} render --signal sine --seconds 1 --automate ${WORK}/late.txt ${WORK}/late.wav
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "warning: 2 automation point\\(s\\) lie at or past the end of the input")
  message(FATAL_ERROR "automation past the end was not named (${result}): ${output}")
endif()
# An output that cannot be written is found before any other is written.
execute_process(COMMAND ${HOST} render --signal sine --seconds 1 --curves ${WORK}/early.csv
                        --save-state ${WORK}/early.twck ${WORK}/missing/late.wav
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 1 OR NOT output MATCHES "no such folder" OR EXISTS ${WORK}/early.csv OR EXISTS ${WORK}/early.twck)
  message(FATAL_ERROR "a render whose audio cannot be written wrote other outputs (${result}): ${output}")
endif()
message(STATUS "rendered audio equals its input; ${count} curve rows")

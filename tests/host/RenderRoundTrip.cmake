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
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/input.wav ${WORK}/output.wav RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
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
message(STATUS "rendered audio equals its input; ${count} curve rows")

# The pieces of ./dev.sh run: the example signal rendered with its automation,
# the state saved after it. The audio passes through unchanged, the curves
# and the state are written, and the state holds the automation's last values.
# Run with -DHOST=<tracewell-host> -DINPUT=<example.wav> -DAUTOMATION=<file> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${HOST} render --automate ${AUTOMATION} --save-state ${WORK}/example.twck
                        ${INPUT} ${WORK}/example-rendered.wav
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the example render failed (${result}): ${output}")
endif()
foreach(expected "curves written to ${WORK}/example-rendered.wav.curves.csv" "saved 3 chunk\\(s\\) to ${WORK}/example.twck"
                 "rendered 88200 samples at 44100 Hz to ${WORK}/example-rendered.wav")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the render did not say '${expected}': ${output}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${INPUT} ${WORK}/example-rendered.wav RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the rendered example differs from its input")
endif()
# The state after the automation: Delay back at 2.5 (its "p4"), mid-side on.
file(STRINGS ${WORK}/example.twck state REGEX "inputParams")
if(NOT state MATCHES "p1=\"1\"" OR NOT state MATCHES "p4=\"2\\.(5|49999)")
  message(FATAL_ERROR "the saved state does not hold the automation's last values")
endif()
message(STATUS "example rendered: ${output}")

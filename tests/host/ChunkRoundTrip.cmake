# tracewell-host chunk: the state of an instance set up with --set, saved,
# loaded into a fresh instance and saved again, gives the same file byte for
# byte, and the saved file compares equal with an instance set up the same
# way and differs from one set up otherwise.
# Run with -DHOST=<tracewell-host> -DWORK=<scratch folder>, and
# -DSANITIZE=<the build's TRACEWELL_SANITIZE>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run expected)
  execute_process(COMMAND ${HOST} chunk ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL expected)
    message(FATAL_ERROR "chunk ${ARGN} answered ${result}, not ${expected}: ${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(settings --set "Delay=12.5" --set "View Mode=Loop" --set "Stereo Mode=Mid-Side" --set "Trigger Direction=Down")
run(0 save ${WORK}/saved.twck ${settings})
if(NOT output MATCHES "chunk 'Tsly' \"Tessaly Audio Plugin State\"")
  message(FATAL_ERROR "the state chunk is not listed: ${output}")
endif()
run(0 load ${WORK}/saved.twck --save ${WORK}/again.twck)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/saved.twck ${WORK}/again.twck RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the state saved after loading is not the state loaded")
endif()
run(0 compare ${WORK}/saved.twck ${settings})
if(NOT output MATCHES "the instance's state equals the file's")
  message(FATAL_ERROR "compare did not find the state equal: ${output}")
endif()
run(3 compare ${WORK}/saved.twck --set "Delay=12.5" --set "View Mode=Loop" --set "Stereo Mode=Mid-Side")
if(NOT output MATCHES "chunk 'Tsly': differs")
  message(FATAL_ERROR "compare did not find the other trigger direction different: ${output}")
endif()
run(3 compare ${WORK}/saved.twck --set "Delay=3")
if(NOT output MATCHES "chunk 'Tsly': differs")
  message(FATAL_ERROR "compare did not find the other state different: ${output}")
endif()
# A damaged file is refused before the module is touched.
file(WRITE ${WORK}/damaged.twck "TWCK not a state file")
run(1 load ${WORK}/damaged.twck)
if(NOT output MATCHES "state file version")
  message(FATAL_ERROR "the damaged file was not refused clearly: ${output}")
endif()
# A save that cannot be written whole (here under a file-size limit) says why
# and keeps the file that was there. Not under ThreadSanitizer: its runtime
# writes a file of its own (512 KiB in the temporary folder) while it starts,
# before main, so the limit ends the program by SIGXFSZ before it runs.
if(SANITIZE STREQUAL "thread")
  message(STATUS "chunk save, load and compare agree (the save under a file-size limit is not tried under ThreadSanitizer)")
  return()
endif()
file(WRITE ${WORK}/kept.twck "the previous state")
execute_process(COMMAND sh -c "ulimit -f 0 && exec \"$0\" chunk save \"$1\"" ${HOST} ${WORK}/kept.twck
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(READ ${WORK}/kept.twck kept)
file(GLOB left ${WORK}/.kept.twck*)
if(NOT result EQUAL 1 OR NOT output MATCHES "file too large" OR NOT kept STREQUAL "the previous state" OR left)
  message(FATAL_ERROR "a save under a file-size limit answered ${result} and left '${kept}' (${left}): ${output}")
endif()
message(STATUS "chunk save, load and compare agree")

# tracewell-host render hands its audio thread every block up to the next
# automation point or idle; --lock-step hands it one block at a time. Both
# must give the same audio, curves and saved state, byte for byte, for every
# kind of block length, automation and channel layout (a case is its input
# and options, separated by "|"). The input is longer
# than the program's streaming window, so windows move inside runs.
# Run with -DHOST=<tracewell-host> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(render)
  execute_process(COMMAND ${HOST} render ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "render ${ARGN} failed (${result}): ${output}")
  endif()
endfunction()
render(--signal noise --seconds 1.5 ${WORK}/stereo.wav)
render(--signal noise --mono --seconds 1.5 ${WORK}/mono.wav)
# Points at the start, two at one sample, inside blocks, on the idle's
# boundary, between windows and one sample before the end.
file(WRITE ${WORK}/automation.txt
  "0 Delay 1\n5 View Mode Loop\n5 Delay 3\n100 Trigger Value 0.25\n441 Delay 7.5\n4410 Stereo Mode Mid-Side\n"
  "16390 View Mode Flow\n16391 Delay 2\n33000 Trigger Direction Down\n66149 Delay 4\n")
set(cases
  "stereo.wav|--block|32"
  "stereo.wav|--block|32|--automate|${WORK}/automation.txt"
  "stereo.wav|--block|7|--max-quantum|1500|--automate|${WORK}/automation.txt"
  "stereo.wav|--block|512|--max-quantum|1500|--automate|${WORK}/automation.txt"
  "stereo.wav|--block|max|--max-quantum|20000|--automate|${WORK}/automation.txt"
  "mono.wav|--block|32|--automate|${WORK}/automation.txt"
  "mono.wav|--mono|--block|100|--max-quantum|1024|--automate|${WORK}/automation.txt"
  "stereo.wav|--mono|--block|32")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(POP_FRONT case input)
  math(EXPR index "${index} + 1")
  foreach(way run lock)
    set(extra)
    if(way STREQUAL lock)
      set(extra --lock-step)
    endif()
    render(${case} ${extra} --save-state ${WORK}/${index}-${way}.twck ${WORK}/${input} ${WORK}/${index}-${way}.wav)
  endforeach()
  foreach(file .wav .wav.curves.csv .twck)
    file(SHA256 ${WORK}/${index}-run${file} run)
    file(SHA256 ${WORK}/${index}-lock${file} lock)
    if(NOT run STREQUAL lock)
      message(FATAL_ERROR "render ${case}: the ${file} differs from the one a hand-off per block gives")
    endif()
  endforeach()
endforeach()
message(STATUS "${index} renders give the same bytes both ways")

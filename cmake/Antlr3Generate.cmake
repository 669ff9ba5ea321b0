# cmake -DTOOL=<antlr3> -DGRAMMAR=<file.g> -DOUTPUT=<folder> -P Antlr3Generate.cmake
#
# Runs the ANTLR 3 tool on one grammar, writing the generated recognisers into
# OUTPUT. Debian's tool prints a stream of StringTemplate "template error"
# warnings for every C grammar; they do not affect the generated code and are
# dropped. Anything else the tool says is shown, and a failure stops the build.
execute_process(
  COMMAND "${TOOL}" -fo "${OUTPUT}" "${GRAMMAR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX REPLACE "[^\n]*template error[^\n]*\n?" "" output "${output}")
string(STRIP "${output}" output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "antlr3 failed on ${GRAMMAR}:\n${output}")
elseif(output)
  message(WARNING "antlr3 on ${GRAMMAR}:\n${output}")
endif()

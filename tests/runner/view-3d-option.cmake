# tests/runner/view-3d-option.cmake - the runner's --view-3d option writes the 3D window's
# picture at the end of the script: a PNG file of the default size, 1200 x 900.
#   cmake -DRUNNER=... -DADDON=... -DSCRIPT=... -DOUT=... -P view-3d-option.cmake
file(REMOVE ${OUT})
execute_process(COMMAND ${RUNNER} --addon ${ADDON} --view-3d ${OUT} ${SCRIPT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no picture written to ${OUT}")
endif()
# The signature, then the header chunk: width 0x4b0 and height 0x384.
file(READ ${OUT} head LIMIT 24 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452000004b000000384")
  message(FATAL_ERROR "not a PNG picture of 1200 x 900: ${head}")
endif()

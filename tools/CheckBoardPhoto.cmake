# Runs the photograph generator on the form description into an empty folder and compares what it
# writes with the committed files, byte for byte: the committed photograph and icons must be the
# generator's output.
# cmake -DGENERATOR=<MakeBoardPhoto> -DSOURCE_ROOT=<project> -DWORK_DIR=<scratch folder> -P CheckBoardPhoto.cmake
foreach(variable GENERATOR SOURCE_ROOT WORK_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "CheckBoardPhoto.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/src/template")
file(COPY_FILE "${SOURCE_ROOT}/src/template/MainForm.xml" "${WORK_DIR}/src/template/MainForm.xml")
execute_process(COMMAND "${GENERATOR}" "${WORK_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The generator failed: ${result}")
endif()

file(GLOB_RECURSE written RELATIVE "${WORK_DIR}" "${WORK_DIR}/*.jpg" "${WORK_DIR}/*.png")
if(NOT written)
  message(FATAL_ERROR "The generator wrote no picture")
endif()
set(differing)
foreach(file IN LISTS written)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/${file}" "${SOURCE_ROOT}/${file}"
    RESULT_VARIABLE same OUTPUT_QUIET ERROR_QUIET)
  if(NOT same EQUAL 0)
    list(APPEND differing "${file}")
  endif()
endforeach()
if(differing)
  list(JOIN differing "\n  " list)
  message(FATAL_ERROR "The generator's output differs from the committed file:\n  ${list}\n"
    "Regenerate them (docs/adding-an-option.md, step 5) or find what changed the drawing.")
endif()
list(LENGTH written count)
message(STATUS "The generator's ${count} pictures are the committed ones")

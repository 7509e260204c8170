# The build tree has the installed layout under ${TAVU_STAGE_DIR}, so the
# programs run in place; `cmake --install` lays out the same under the prefix:
#   TavuViewer, lib/{TavuViewerMain, zlt_speech_srv, *.so, locale/, qzfonts/},
#   samples/, doc/, microtouch/
# The targets that put something there are listed in the global property
# TAVU_INSTALLED_TARGETS.
set(TAVU_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)

# Puts a program or shared library at <stage>/<dest> and installs it at
# <prefix>/<dest>, with a RUNPATH relative to its own folder.
function(tavu_place target dest)
  if(dest STREQUAL ".")
    set(rpath "$ORIGIN/lib")
  else()
    set(rpath "$ORIGIN")
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TAVU_STAGE_DIR}/${dest}
    LIBRARY_OUTPUT_DIRECTORY ${TAVU_STAGE_DIR}/${dest}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "${rpath}")
  install(TARGETS ${target}
    RUNTIME DESTINATION ${dest}
    LIBRARY DESTINATION ${dest})
  set_property(GLOBAL APPEND PROPERTY TAVU_INSTALLED_TARGETS ${target})
endfunction()

# Copies every file under <source dir> to <stage>/<dest> at build time (only
# when changed) and installs the folder at <prefix>/<dest>.
function(tavu_stage_data name source_dir dest)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*)
  set(outputs)
  foreach(file IN LISTS files)
    set(out ${TAVU_STAGE_DIR}/${dest}/${file})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source_dir}/${file} ${out}
      DEPENDS ${source_dir}/${file}
      COMMENT "Staging ${dest}/${file}" VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${outputs})
  install(DIRECTORY ${source_dir}/ DESTINATION ${dest})
  set_property(GLOBAL APPEND PROPERTY TAVU_INSTALLED_TARGETS ${name})
endfunction()

# Copies the file <source> to <stage>/<dest> at build time (only when
# changed) and installs it at <prefix>/<dest>.
function(tavu_stage_file name source dest)
  set(out ${TAVU_STAGE_DIR}/${dest})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${out}
    DEPENDS ${source}
    COMMENT "Staging ${dest}" VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})
  cmake_path(GET dest PARENT_PATH folder)
  cmake_path(GET dest FILENAME file_name)
  install(FILES ${out} DESTINATION ${folder} RENAME ${file_name})
  set_property(GLOBAL APPEND PROPERTY TAVU_INSTALLED_TARGETS ${name})
endfunction()

# An area library of the main program: static, its folder's headers public.
function(tavu_area_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# qk_library(<target> DEPENDS <libs...>)
# A library made of every .cpp file in the current folder. A folder with no
# sources yet gives an interface library, so dependents link all the same.
function(qk_library target)
  cmake_parse_arguments(QK "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${QK_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${QK_DEPENDS})
  endif()
endfunction()

# qk_tests(<name> DEPENDS <libs...>)
# One GoogleTest program made of every .cpp file in the current folder, and
# the check that each test ends in the working directory it began in.
function(qk_tests name)
  cmake_parse_arguments(QK "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/working_directory_check.cpp)
  target_link_libraries(${name} PRIVATE ${QK_DEPENDS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# qk_data_files(<target> FILES <names...> [SOURCE_DIR <dir>] [BESIDE <names...>])
# The data files a program reads (screens, menus, manuals, printer codes),
# each NAME compiled by qkfile from SOURCE_DIR/NAME.src (default: the current
# source folder) into the current build folder; the BESIDE ones are copied
# one folder up as well, beside the program that looks for them in its own
# directory. <target> builds them all.
function(qk_data_files target)
  cmake_parse_arguments(QK "" "SOURCE_DIR" "FILES;BESIDE" ${ARGN})
  if(NOT QK_SOURCE_DIR)
    set(QK_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(outputs)
  foreach(name ${QK_FILES})
    set(source ${QK_SOURCE_DIR}/${name}.src)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(
      OUTPUT ${output}
      COMMAND qkfile build ${source} ${output}
      DEPENDS qkfile ${source}
      COMMENT "qkfile: ${name}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  foreach(name ${QK_BESIDE})
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/../${name})
    add_custom_command(
      OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/${name} ${copy}
      DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}
      VERBATIM)
    list(APPEND outputs ${copy})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

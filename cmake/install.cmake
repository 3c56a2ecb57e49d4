# Installing the suite: `cmake --install build --prefix DIR` (or
# `make install PREFIX=DIR`).
#
#   DIR/bin/qk-station         the start command of a station (tools/install)
#   DIR/bin/<tool>             the launcher, the outer loop, the master-password
#                              setter, the file compiler, the checker, the
#                              sample writers
#   DIR/lib/medacct/           the program directory: every program of the
#                              suite with the screen, menu, help and manual
#                              files the build made for it
#
# The programs find their screen, menu and manual files along QKPATH, which
# the start command points at the program directory. Settings and operator
# files written later beside the programs (ZN.CFG, ZN.PWD, ...) are none of
# the installed files, so installing again leaves them as they are.
#
# Programs still being built elsewhere are installed once their targets
# exist: each one only `if(TARGET ...)`.

# Run again by `cmake --install` with QK_DATA_DIRS set (below): copies the
# data files qkfile made into the program directory. QK_DATA_DIRS lists the
# build folders in their order of preference, QK_DATA_PATTERNS the kinds of
# file, QK_PROGRAM_DIR the program directory under the prefix. A name found
# in two folders is installed once, from the first.
if(DEFINED QK_DATA_DIRS)
  set(qk_destination "${CMAKE_INSTALL_PREFIX}/${QK_PROGRAM_DIR}")
  set(qk_taken)
  foreach(qk_dir ${QK_DATA_DIRS})
    set(qk_files)
    foreach(qk_pattern ${QK_DATA_PATTERNS})
      file(GLOB qk_found LIST_DIRECTORIES false "${qk_dir}/${qk_pattern}")
      list(APPEND qk_files ${qk_found})
    endforeach()
    list(SORT qk_files)
    foreach(qk_file ${qk_files})
      get_filename_component(qk_name "${qk_file}" NAME)
      list(FIND qk_taken "${qk_name}" qk_index)
      if(qk_index EQUAL -1)
        list(APPEND qk_taken "${qk_name}")
        file(INSTALL DESTINATION "${qk_destination}" TYPE FILE FILES "${qk_file}")
      endif()
    endforeach()
  endforeach()
  return()
endif()

set(QK_INSTALL_PROGRAM_DIR "lib/medacct" CACHE STRING
    "The program directory, relative to the install prefix")

# The programs of the suite, into the program directory.
set(QK_INSTALL_PROGRAM_TARGETS)
foreach(target zn kinrec overpaid overdue statment tarnopel duelist deducts
               patfix docfix kinfix QK_PASW qkattr)
  if(TARGET ${target})
    list(APPEND QK_INSTALL_PROGRAM_TARGETS ${target})
  endif()
endforeach()

# The command-line tools, into bin.
set(QK_INSTALL_TOOL_TARGETS)
foreach(target qk-launch startzn zn-password qkfile dbcheck qk-sample-practice kinrec-sample)
  if(TARGET ${target})
    list(APPEND QK_INSTALL_TOOL_TARGETS ${target})
  endif()
endforeach()

if(QK_INSTALL_PROGRAM_TARGETS)
  install(TARGETS ${QK_INSTALL_PROGRAM_TARGETS} RUNTIME DESTINATION ${QK_INSTALL_PROGRAM_DIR})
endif()
if(QK_INSTALL_TOOL_TARGETS)
  install(TARGETS ${QK_INSTALL_TOOL_TARGETS} RUNTIME DESTINATION bin)
endif()

# The folders of the build tree where qkfile makes data files: every
# <NAME>_DATA_DIR cache variable a program's data folder sets, except the
# test report's. A name built in two folders is installed once, from the
# first folder in this order: the utility programs' whole manual
# (QKMANUAL.MAN, with every utility program's chapters) comes before any
# folder that builds a manual of one program's chapters alone.
set(QK_INSTALL_DATA_DIRS)
if(DEFINED ATTRIBUTES_DATA_DIR)
  list(APPEND QK_INSTALL_DATA_DIRS ${ATTRIBUTES_DATA_DIR})
endif()
get_cmake_property(qk_cache_variables CACHE_VARIABLES)
list(SORT qk_cache_variables)
foreach(variable ${qk_cache_variables})
  if(variable MATCHES "^[A-Z0-9_]+_DATA_DIR$" AND NOT variable STREQUAL "TESTRPT_DATA_DIR"
     AND NOT variable STREQUAL "ATTRIBUTES_DATA_DIR")
    # Only a folder this configuration builds: the cache keeps the variable
    # of a folder that is gone.
    file(RELATIVE_PATH qk_folder ${PROJECT_BINARY_DIR} ${${variable}})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${qk_folder}/CMakeLists.txt)
      list(APPEND QK_INSTALL_DATA_DIRS ${${variable}})
    endif()
  endif()
endforeach()
# The kinds of file qkfile makes: screens, menus, manuals, printer codes.
set(QK_INSTALL_DATA_PATTERNS *.QKW *.QKH *.QSW *.QSH *.MEN *.QMU *.MAN *.DEF)

# The data files exist only once built, so they are found when installing,
# by this file run again (at its top).
install(CODE "set(QK_DATA_DIRS \"${QK_INSTALL_DATA_DIRS}\")
set(QK_DATA_PATTERNS \"${QK_INSTALL_DATA_PATTERNS}\")
set(QK_PROGRAM_DIR \"${QK_INSTALL_PROGRAM_DIR}\")
include(\"${CMAKE_CURRENT_LIST_FILE}\")")

# The start command, told where the program directory lies from bin.
if(IS_ABSOLUTE "${QK_INSTALL_PROGRAM_DIR}")
  message(FATAL_ERROR "QK_INSTALL_PROGRAM_DIR must be relative to the install prefix")
endif()
file(RELATIVE_PATH QK_STATION_PROGRAM_DIR /prefix/bin /prefix/${QK_INSTALL_PROGRAM_DIR})
configure_file(${PROJECT_SOURCE_DIR}/tools/install/qk-station.in
               ${PROJECT_BINARY_DIR}/tools/install/qk-station @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/tools/install/qk-station DESTINATION bin)

# Fails when a source file includes a project header from a layer below which it does not sit:
# each folder of src may include headers of the folders listed for it, and no other. A folder
# without a rule fails too, so that a new layer says what it builds on before it is used.
cmake_minimum_required(VERSION 3.25)

set(uses_model model)
set(uses_files model files)
set(uses_chart chart)
set(uses_view model files chart view)
set(uses_ui model files chart view ui)
set(uses_cli model files view cli)
set(uses_app ui)

# The folders of src: an include whose first part names one of them is a project header.
file(GLOB children LIST_DIRECTORIES true RELATIVE ${ROOT}/src ${ROOT}/src/*)
set(project_folders "")
foreach(child IN LISTS children)
    if(IS_DIRECTORY ${ROOT}/src/${child})
        list(APPEND project_folders ${child})
    endif()
endforeach()

set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
file(GLOB_RECURSE sources RELATIVE ${ROOT}/src
    ${ROOT}/src/*.h ${ROOT}/src/*.hpp ${ROOT}/src/*.cpp ${ROOT}/src/*.cc)
set(offenders "")
foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" layer ${source})
    if(layer STREQUAL source)
        continue() # a file directly in src belongs to no layer
    endif()
    if(NOT DEFINED uses_${layer})
        string(APPEND offenders "  src/${source}: the folder src/${layer} has no rule here\n")
        continue()
    endif()
    # Split into lines by hand: characters that mean something in a CMake list are replaced
    # first, so that every line stays one element and the line numbers hold.
    file(READ ${ROOT}/src/${source} text)
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "${include_line}")
            continue()
        endif()
        set(header ${CMAKE_MATCH_1})
        string(REGEX MATCH "^[^/]+" folder "${header}")
        if(header MATCHES "(^|/)\\.\\.(/|$)")
            # A relative path could name any layer and slip past the rules.
            set(reason "a relative include")
        elseif(header MATCHES "/" AND folder IN_LIST project_folders
               AND NOT folder IN_LIST uses_${layer})
            set(reason "${layer} may not use ${folder}")
        else()
            continue()
        endif()
        string(STRIP "${line}" shown)
        string(APPEND offenders "  src/${source}:${number}: ${shown} (${reason})\n")
    endforeach()
endforeach()
if(offenders)
    message(FATAL_ERROR "Includes across the layers:\n${offenders}")
endif()

# Fails when a file of the model or file layer includes a Qt header: the class headers (<QString>,
# <QtCore/QString>) and the lower-case ones (<qglobal.h>, <qstring.h>, <qt_windows.h>). No
# standard header starts with "q"; the few other libraries' headers that do are let through.
file(GLOB_RECURSE core_files ${ROOT}/src/model/* ${ROOT}/src/files/*)
set(include_start "^[ \t]*#[ \t]*include[ \t]*[<\"]")
set(qt_include "${include_start}(Q|q[a-z0-9_-]*\\.h|qt[a-z]*/)")
set(not_qt "${include_start}(quadmath|qrencode)\\.h[>\"]")
set(offenders "")
foreach(f IN LISTS core_files)
    file(STRINGS ${f} lines REGEX "${qt_include}")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "${not_qt}")
            string(APPEND offenders "  ${f}: ${line}\n")
        endif()
    endforeach()
endforeach()
if(offenders)
    message(FATAL_ERROR "Qt included in the core layer:\n${offenders}")
endif()

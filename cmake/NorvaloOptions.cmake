# Project-wide compiler settings.

if(NORVALO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The developers' builds (./test, scripts/build, scripts/fuzz) turn this on; a
# user's or a packager's build shows the warnings and still builds.
option(NORVALO_WERROR "Treat warnings in the project's own code as errors" OFF)

# The warnings of the project's own code (its generated moc files build clean
# with them as well).
function(norvalo_target_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wconversion -Wno-sign-conversion)
    if(NORVALO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A static library of the project: norvalo_library(NAME SOURCES ... [QT]).
function(norvalo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
    norvalo_target_options(${name})
endfunction()

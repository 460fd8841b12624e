# Helpers shared by the product and test folders.

# Sources of a folder tree, without the plug-in entry points (those belong to one product each).
function(tessarin_glob_sources out_var)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
        list(APPEND result ${found})
    endforeach()
    list(FILTER result EXCLUDE REGEX "PluginEntry\\.cpp$")
    set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(tessarin_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Copies the built VST3 bundle of a plug-in target into ~/.vst3 when asked to.
function(tessarin_install_vst3 plugin_target)
    install(DIRECTORY "$<TARGET_GENEX_EVAL:${plugin_target}_VST3,$<TARGET_PROPERTY:${plugin_target}_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION "$ENV{HOME}/.vst3" USE_SOURCE_PERMISSIONS)
endfunction()

# A static library of the sources under the given folders; a folder tree that has no code yet still
# gives a library, so the targets above it link.
function(tessarin_add_library target)
    tessarin_glob_sources(sources ${ARGN})
    if(NOT sources)
        set(sources "${CMAKE_BINARY_DIR}/tessarin_empty.cpp")
        file(WRITE "${sources}" "")
    endif()
    add_library(${target} STATIC ${sources})
    tessarin_warnings(${target})
endfunction()

# Test code and test tools drive the product, whose libraries keep the build's optimisation; they
# are optimised lightly, which halves their compile time.
function(tessarin_test_code target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
    tessarin_warnings(${target})
endfunction()

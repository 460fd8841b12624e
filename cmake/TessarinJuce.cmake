# The JUCE modules compiled once into one static library that every product, tool and test links.

add_library(tessarin_juce STATIC)

set(TESSARIN_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_opengl juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_utils
    juce_audio_processors)

foreach(module IN LISTS TESSARIN_JUCE_MODULES)
    target_link_libraries(tessarin_juce PRIVATE juce::${module})
    target_compile_definitions(tessarin_juce PUBLIC JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()

target_compile_definitions(tessarin_juce PUBLIC
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    # A Debug build asserts and checks for leaks; its assertions go through the framework's logger,
    # which the test executables turn into failures.
    $<IF:$<CONFIG:Debug>,DEBUG=1 _DEBUG=1 JUCE_LOG_ASSERTIONS=1,NDEBUG=1 _NDEBUG=1>)

# Optimisation comes from the build type (Release: -O3), so that a target may choose its own.
# In a Debug build the framework stays optimised: it asserts and counts its objects all the same.
target_compile_options(tessarin_juce PRIVATE $<$<CONFIG:Debug>:-O1 -g1>)

target_link_libraries(tessarin_juce PUBLIC
    juce_vst3_headers
    z png jpeg curl)

# The modules are linked privately, so only their link dependencies travel on, never their
# sources; consumers get the module headers from here.
target_include_directories(tessarin_juce PUBLIC "${TESSARIN_JUCE_DIR}/modules")

# The plug-in client module otherwise pulls every module's sources into each plug-in again.
set_property(TARGET juce_audio_plugin_client PROPERTY INTERFACE_LINK_LIBRARIES "")

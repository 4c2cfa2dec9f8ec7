# The VST3 plug-in is compiled from a patched copy of the framework's VST3 wrapper.
#
# The framework's wrapper trusts the size field of the private-data trailer it appends to every
# saved state; a damaged size wraps an unsigned subtraction and the wrapper reads outside the
# state before any code of ours runs. cmake/patches/juce_VST3_Wrapper-state-trailer.patch makes
# a trailer that does not fit inside the state count as absent.
#
# At configure time the wrapper is copied into the build folder, patched there, and the copy
# takes the place of the VST3 unit in the framework's VST3 wrapper library, so only the VST3
# target compiles it. A patch that does not apply exactly (another framework version) stops the
# configuration: the unpatched wrapper is never built.
set(KAVELO_WRAPPER_PATCH "${CMAKE_CURRENT_SOURCE_DIR}/cmake/patches/juce_VST3_Wrapper-state-trailer.patch")

find_program(KAVELO_PATCH_PROGRAM patch)
if(NOT KAVELO_PATCH_PROGRAM)
    message(FATAL_ERROR "VST3 wrapper: the program 'patch' is needed to patch the framework's VST3 wrapper "
                        "(scripts/setup installs it).")
endif()

get_target_property(kavelo_modules_dir juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(kavelo_client_dir "${kavelo_modules_dir}/juce_audio_plugin_client")
set(kavelo_wrapper_original "${kavelo_client_dir}/VST3/juce_VST3_Wrapper.cpp")
set(kavelo_vst3_unit "${kavelo_client_dir}/juce_audio_plugin_client_VST3.cpp")
if(NOT EXISTS "${kavelo_wrapper_original}")
    message(FATAL_ERROR "VST3 wrapper: ${kavelo_wrapper_original} is missing.")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${kavelo_wrapper_original}" "${KAVELO_WRAPPER_PATCH}")

set(kavelo_wrapper_dir "${CMAKE_BINARY_DIR}/patched-juce")
set(kavelo_wrapper_copy "${kavelo_wrapper_dir}/juce_VST3_Wrapper.cpp")
file(MAKE_DIRECTORY "${kavelo_wrapper_dir}")
# Exact bytes (the framework's file has CRLF line ends), no fuzz, no reject file.
execute_process(
    COMMAND "${KAVELO_PATCH_PROGRAM}" --binary --fuzz=0 --batch --forward --reject-file=-
            --output=${kavelo_wrapper_copy}.new --input=${KAVELO_WRAPPER_PATCH} ${kavelo_wrapper_original}
    RESULT_VARIABLE kavelo_patch_result
    OUTPUT_VARIABLE kavelo_patch_output
    ERROR_VARIABLE kavelo_patch_output)
if(NOT kavelo_patch_result EQUAL 0)
    file(REMOVE "${kavelo_wrapper_copy}.new")
    message(FATAL_ERROR "VST3 wrapper: ${KAVELO_WRAPPER_PATCH} does not apply to ${kavelo_wrapper_original} "
                        "(another framework version?); the unpatched wrapper is not built.\n${kavelo_patch_output}")
endif()
# Replaced only when its bytes change, so a new configuration does not rebuild the VST3 target.
file(COPY_FILE "${kavelo_wrapper_copy}.new" "${kavelo_wrapper_copy}" ONLY_IF_DIFFERENT)
file(REMOVE "${kavelo_wrapper_copy}.new")

# The copy's own includes ("../utility/...") are relative to the framework's VST3 folder.
set_source_files_properties("${kavelo_wrapper_copy}" PROPERTIES INCLUDE_DIRECTORIES "${kavelo_client_dir}/VST3")

# The framework's VST3 wrapper library lists the module's units as its sources; its VST3 unit
# only includes the wrapper, so the patched copy stands in for it.
file(STRINGS "${kavelo_vst3_unit}" kavelo_unit_directives REGEX "^[ \t]*#")
string(STRIP "${kavelo_unit_directives}" kavelo_unit_directives)
if(NOT kavelo_unit_directives STREQUAL "#include \"VST3/juce_VST3_Wrapper.cpp\"")
    message(FATAL_ERROR "VST3 wrapper: ${kavelo_vst3_unit} does more than include the wrapper "
                        "(another framework version?); the patched copy cannot replace it.")
endif()
get_target_property(kavelo_vst3_client juce::juce_audio_plugin_client_VST3 ALIASED_TARGET)
get_target_property(kavelo_vst3_sources ${kavelo_vst3_client} INTERFACE_SOURCES)
list(FIND kavelo_vst3_sources "${kavelo_vst3_unit}" kavelo_unit_index)
if(kavelo_unit_index EQUAL -1)
    message(FATAL_ERROR "VST3 wrapper: ${kavelo_vst3_unit} is not among the sources of ${kavelo_vst3_client}; "
                        "the framework builds its VST3 wrapper another way, so the patched copy cannot replace it.")
endif()
list(REMOVE_AT kavelo_vst3_sources ${kavelo_unit_index})
list(INSERT kavelo_vst3_sources ${kavelo_unit_index} "${kavelo_wrapper_copy}")
set_property(TARGET ${kavelo_vst3_client} PROPERTY INTERFACE_SOURCES "${kavelo_vst3_sources}")

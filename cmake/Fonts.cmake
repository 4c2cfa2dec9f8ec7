# The six typefaces compiled into both deliverables. scripts/fetch-fonts (run by
# scripts/setup) places them in resources/fonts/; resources/fonts/SHA256SUMS pins
# their bytes. A missing or altered file stops the configuration here, before
# anything is built with the wrong glyphs.
set(KAVELO_FONT_DIR "${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts")
set(KAVELO_FONT_SUMS "${KAVELO_FONT_DIR}/SHA256SUMS")

set(KAVELO_FONT_FILES
    SpaceGrotesk-Bold.ttf
    SpaceGrotesk-Medium.ttf
    IBMPlexSans-Regular.ttf
    IBMPlexSans-Medium.ttf
    IBMPlexSans-SemiBold.ttf
    JetBrainsMono-SemiBold.ttf)

if(NOT EXISTS "${KAVELO_FONT_SUMS}")
    message(FATAL_ERROR "Font check: ${KAVELO_FONT_SUMS} is missing; it pins the embedded typefaces.")
endif()
file(STRINGS "${KAVELO_FONT_SUMS}" kavelo_font_sum_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KAVELO_FONT_SUMS}")

set(kavelo_font_paths)
foreach(font IN LISTS KAVELO_FONT_FILES)
    set(expected "")
    foreach(line IN LISTS kavelo_font_sum_lines)
        if(line MATCHES "^([0-9a-f]+)  (.+)$" AND CMAKE_MATCH_2 STREQUAL font)
            set(expected "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(expected STREQUAL "")
        message(FATAL_ERROR "Font check: ${font} has no SHA-256 in ${KAVELO_FONT_SUMS}.")
    endif()

    set(path "${KAVELO_FONT_DIR}/${font}")
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "Font check: ${path} is missing. Run scripts/fetch-fonts (or scripts/setup) to fetch the typefaces.")
    endif()
    file(SHA256 "${path}" actual)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "Font check: ${path} is not the pinned build (SHA-256 ${actual}, expected ${expected}). "
                            "Delete it and run scripts/fetch-fonts.")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    list(APPEND kavelo_font_paths "${path}")
endforeach()

juce_add_binary_data(kavelo_font_data
    NAMESPACE KaveloFontData
    HEADER_NAME KaveloFontData.h
    SOURCES ${kavelo_font_paths})

add_library(kavelo_fonts INTERFACE)
target_link_libraries(kavelo_fonts INTERFACE kavelo_font_data)

# Debian's JUCE modules leave the codec sources out and expect the system
# libraries instead; this target carries them (and FFTW for the FFT).
pkg_check_modules(KAVELO_CODECS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisfile vorbisenc ogg libpng libjpeg zlib fftw3f)

add_library(kavelo_system_codecs INTERFACE)
target_link_libraries(kavelo_system_codecs INTERFACE PkgConfig::KAVELO_CODECS)

# The embedded typefaces; filled in by the look.
add_library(kavelo_fonts INTERFACE)

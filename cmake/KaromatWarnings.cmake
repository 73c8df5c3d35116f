# One set of warnings for every target of the project; KAROMAT_WERROR turns them into errors.
option(KAROMAT_WERROR "Treat warnings as errors" OFF)
if(NOT TARGET karomat_warnings)
  add_library(karomat_warnings INTERFACE)
  target_compile_options(karomat_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual
    -Wmissing-declarations -Wimplicit-fallthrough
    $<$<BOOL:${KAROMAT_WERROR}>:-Werror>)
endif()

option(TOVAKE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Contraction is off so that every peer computes the same floats from the same input.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-range-loop-construct -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 raises these inside correct uses of std::string, std::vector and std::optional.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
endif()

if(TOVAKE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# An optimised build keeps each object's intermediate code beside its machine code. The programs that players and hosts
# run are optimised across files when they are linked (`optimise_across_files`), which spares a server's tick about a
# twentieth of its instructions; the tests and tools link the machine code as it is, in a few seconds. That takes
# -fno-lto: the linker's plugin would otherwise find the intermediate code and optimise across files all the same. A
# link is given one of the two, never both, since -fno-lto anywhere on the line wins over -flto.
# Floats come out the same either way: contraction stays off, and no option here touches the arithmetic.
# The build that scripts/test makes turns it off: it writes no intermediate code, and its programs link as its tests do.
set(across_files_by_default OFF)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT TOVAKE_SANITIZE)
  set(across_files_by_default ON)
endif()
option(TOVAKE_ACROSS_FILES "Optimise the programs that players run across files when they are linked"
  ${across_files_by_default})
if(TOVAKE_ACROSS_FILES)
  add_compile_options(-flto=auto -ffat-lto-objects)
  add_link_options($<IF:$<BOOL:$<TARGET_PROPERTY:OPTIMISED_ACROSS_FILES>>,-flto=auto,-fno-lto>)
endif()

function(optimise_across_files)
  if(TOVAKE_ACROSS_FILES)
    set_target_properties(${ARGN} PROPERTIES OPTIMISED_ACROSS_FILES ON)
  endif()
endfunction()

# The build that the tests run in compiles the files of each layer and suite a few at a time as one, which parses the
# headers that they share and instantiates their templates once in each batch rather than once in each file. The files
# keep their order, and so their components' order of registration. Every other build compiles each file on its own,
# which shows an include that a file lacks. A file's own types, in an anonymous namespace, then look to the compiler
# as though a header held them.
option(TOVAKE_BATCHED "Compile the files of each library and test suite a few at a time as one" OFF)
if(TOVAKE_BATCHED)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
  add_compile_options(-Wno-subobject-linkage)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  # With paths relative to the checkout, every checkout on a machine shares one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

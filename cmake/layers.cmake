# Sets `result` to the sources below the given folders, so that adding a file edits no list.
function(find_sources result)
  list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# add_layer(name FOLDERS ... [EXCEPT regex] [ON layers...] [WRAPS libraries...])
#
# A layer is linked whole, because components register themselves and nothing else need refer to them. So a call into
# a layer that is not below it fails to link in that layer's tests.
function(add_layer name)
  cmake_parse_arguments(arg "" "EXCEPT" "FOLDERS;ON;WRAPS" ${ARGN})
  find_sources(sources ${arg_FOLDERS})
  if(arg_EXCEPT)
    list(FILTER sources EXCLUDE REGEX ${arg_EXCEPT})
  endif()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_ON})
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PUBLIC ${arg_ON} PRIVATE ${arg_WRAPS})
  target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}>)
endfunction()

# add_program(name main.cpp layers...)
function(add_program name main)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# Shared compile settings and helpers for every target of the project.

add_library(vestrel_options INTERFACE)
target_compile_options(vestrel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers
  # Battle numbers are single-precision products truncated as written: no fused multiply-adds.
  -ffp-contract=off)
target_include_directories(vestrel_options INTERFACE ${PROJECT_SOURCE_DIR})

if(VESTREL_DEVELOPER_TOOLS)
  target_compile_definitions(vestrel_options INTERFACE VESTREL_DEVELOPER_TOOLS)
endif()

if(VESTREL_SANITIZE)
  target_compile_options(vestrel_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(vestrel_options INTERFACE -fsanitize=address,undefined)
endif()

# Links the game library, and through it the engine, whole (a shared library is whole anyway), so
# that the types they register with the reflection registry at static-initialisation time are never
# dropped by the linker; and the compiled-in resources (cmake/Content.cmake).
function(vestrel_link_game target)
  if(VESTREL_SHARED_LIBS)
    target_link_libraries(${target} PRIVATE vestrel_game vestrel_options)
  else()
    target_link_libraries(${target} PRIVATE
      "$<LINK_LIBRARY:WHOLE_ARCHIVE,vestrel_game>" vestrel_options)
  endif()
endfunction()
function(vestrel_link_libraries target)
  vestrel_link_game(${target})
  target_link_libraries(${target} PRIVATE vestrel_resources)
endfunction()

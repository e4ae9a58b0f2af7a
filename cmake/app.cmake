# Application frame: global allocation never throws in the program (a failed
# allocation yields null, which callers test), so the compiler must not assume
# that operator new returns non-null.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fcheck-new)
endif()

# The program's on-screen test plays the demo data the build makes.
if(VMO_TESTS)
  cmake_language(DEFER CALL add_dependencies test_app vmo_demo_data)
endif()
if(VMO_TESTS)
  # The scenario-effect tests draw with the demo's effect pictures.
  cmake_language(DEFER CALL add_dependencies test_game vmo_demo_data)
endif()

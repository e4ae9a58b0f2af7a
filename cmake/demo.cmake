# The demo data: demo/make-demo writes build/<preset>/demo-out with the writers
# built here (it does nothing when its sources are unchanged). The demo data
# test reads that folder.
if(VMO_TESTS)
  add_custom_target(vmo_demo_data
    COMMAND ${CMAKE_SOURCE_DIR}/demo/make-demo ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/demo-out
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    VERBATIM)
  add_dependencies(vmo_demo_data vmopack kzbwrite)
  cmake_language(DEFER CALL add_dependencies test_demo vmo_demo_data)
endif()
if(VMO_TESTS)
  # The scenario tests play the demo scenario.
  cmake_language(DEFER CALL add_dependencies test_scenario vmo_demo_data)
  # The script-scene tests play the demo scripts.
  cmake_language(DEFER CALL add_dependencies test_game vmo_demo_data)
endif()
if(VMO_TESTS)
  # The trial-object tests draw their snapshots from the demo data.
  cmake_language(DEFER CALL add_dependencies test_game vmo_demo_data)
endif()

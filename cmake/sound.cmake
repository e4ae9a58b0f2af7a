# Sound: a reader plug-in (a shared object) that the sound tests load as
# "sound/plugin/sound.dll" from a game folder of their own.
if(VMO_TESTS)
  add_library(vmo_test_sound_plugin MODULE ${CMAKE_SOURCE_DIR}/tests/fixtures/sound-plugin/ToneReaderPlugin.cpp)
  target_include_directories(vmo_test_sound_plugin PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/sdk/vemoSDK2nd)
  set_target_properties(vmo_test_sound_plugin PROPERTIES
    PREFIX "" OUTPUT_NAME "tone_reader_plugin"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/sound-plugin)
  function(vmo_sound_plugin_dependency)
    if(TARGET test_sound)
      add_dependencies(test_sound vmo_test_sound_plugin)
    endif()
  endfunction()
  cmake_language(DEFER CALL vmo_sound_plugin_dependency)
endif()

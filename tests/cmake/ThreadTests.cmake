# The ThreadSanitizer tree: the tests of the code that runs threads (the sound timer, the
# mixer and each sound's decode and loop workers, the scenario read-ahead worker and the
# services it must not write to, archive reads from any thread, the movie stream and its
# clock, and the movie's owners, which draw its frames while its thread writes them), in an
# executable of their own, so that this second tree stays a small build.
set(thread_test_sources
  TestMain.cpp
  audio/BgmManagerTest.cpp audio/OggFixture.cpp audio/SoundManagerTest.cpp audio/SoundTest.cpp
  platform/SoundTest.cpp platform/MovieTest.cpp platform/MovieClockTest.cpp
  drawing/MovieRendererTest.cpp drawing/GraphicsFixture.cpp drawing/MovieFiles.cpp
  objects/MovieBoardTest.cpp scenes/MovieSceneDrawTest.cpp
  io/PackedFileTest.cpp
  scenario/ScenarioReaderTest.cpp scenario/AlreadyReadTextManagerTest.cpp
  scenario/HistoryManagerTest.cpp
  times/FPSManagerTest.cpp)
list(TRANSFORM thread_test_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
add_executable(tessel_thread_tests ${thread_test_sources})
# Only the engine files these tests reach are built here (src/CMakeLists.txt lists them).
target_include_directories(tessel_thread_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessel_thread_tests PRIVATE tessel_engine GTest::gtest GTest::gmock
  ${CMAKE_DL_LIBS} PkgConfig::VORBISENC)

# The first report stops the process, which then fails. No report is suppressed: the tests
# that draw do so through Mesa's software rasteriser, and none came from there.
add_suite_tests(tessel_thread_tests "TSAN_OPTIONS=halt_on_error=1")

#pragma once
// Paths the tests need: the source tests folder, the build folder and the game binary.
namespace testpaths {
inline constexpr const char* kTestDir = GEOQUIZ_TEST_DIR;
inline constexpr const char* kBinaryDir = GEOQUIZ_BINARY_DIR;
inline constexpr const char* kGameExe = GEOQUIZ_EXE;
}  // namespace testpaths

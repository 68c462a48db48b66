# Every third-party library comes from Debian's packages (scripts/bootstrap installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)                      # the store and the server's database
find_package(CURL REQUIRED)                         # web GET
find_package(glm CONFIG REQUIRED)                   # vectors, matrices, quaternions
find_package(nlohmann_json CONFIG REQUIRED)         # JSON replies
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)                 # command-line flags
find_package(SDL2 CONFIG REQUIRED)                  # desktop window, input, audio
find_package(TinyGLTF CONFIG REQUIRED)              # glTF models (libtinygltf-dev)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)   # its CMake config is broken: use pkg-config
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(GTest CONFIG)
find_package(benchmark CONFIG)

# Libraries from Debian's packages (scripts/deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(GIF REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(GLM REQUIRED IMPORTED_TARGET glm)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)  # OpenAL Soft: the engine's audio mixer
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)  # inflates plain PNGs (engine/plain_png.h)
# Bullet in double precision, like the engine's math (physics/ and its benchmark only).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet-float64)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # loopback servers of tests and the demo

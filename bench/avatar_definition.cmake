target_link_libraries(bench_avatar_definition PRIVATE avatar_definition)
# The runtime peer of the binary form, compiled by tests/peer.
add_dependencies(bench_avatar_definition definition_peer)
target_compile_definitions(bench_avatar_definition PRIVATE PEER_MONO="${MONO}"
  PEER_EXE="${CMAKE_BINARY_DIR}/tests/peer/avatar_definition.exe")

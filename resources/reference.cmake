# The reference database and the code list of the program folder: ISTITUZ.DAT, Iu.dat
# (SQLite) and ListaIstituzioni.xlsx, built from the CSV sources in reference/ (see
# reference/README.md) by a small program that uses the store's own reader and writers.
set(CA_REFERENCE_DIR "${CMAKE_CURRENT_LIST_DIR}/reference")
set(CA_REFERENCE_CSV
    "${CA_REFERENCE_DIR}/istituzioni.csv"
    "${CA_REFERENCE_DIR}/importi_riferimento.csv")
set(CA_REFERENCE_OUTPUTS
    "${CA_PROGRAM_DIR}/ISTITUZ.DAT"
    "${CA_PROGRAM_DIR}/Iu.dat"
    "${CA_PROGRAM_DIR}/ListaIstituzioni.xlsx")

add_executable(ca_make_reference_files reference/tools/make_reference_files.cpp)
target_link_libraries(ca_make_reference_files PRIVATE ca_store ca_options)
# A build tool, not part of the program folder.
set_target_properties(ca_make_reference_files PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

add_custom_command(OUTPUT ${CA_REFERENCE_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:ca_make_reference_files> ${CA_REFERENCE_CSV} "${CA_PROGRAM_DIR}"
    DEPENDS ca_make_reference_files ${CA_REFERENCE_CSV}
    COMMENT "Generating ISTITUZ.DAT, Iu.dat and ListaIstituzioni.xlsx"
    VERBATIM)
add_custom_target(ca_reference_files ALL DEPENDS ${CA_REFERENCE_OUTPUTS})

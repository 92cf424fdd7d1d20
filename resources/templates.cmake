# The table templates of the program folder (Tab1.vts ... TabXX20.vts, Tab10.vts too),
# built at every build from the readable sources in templates/data by a small program
# that uses the workbook engine and the table catalogue. See templates/README.md.
set(CA_TEMPLATE_DATA_DIR "${CMAKE_CURRENT_LIST_DIR}/templates/data")
set(CA_TEMPLATE_STEMS
    TabSici1 TabSici2 Tab1 Tab2 Tab2A Tab3 Tab4 Tab5 Tab6 Tab7 Tab8 Tab9 Tab10 Tab11
    Tab12 Tab13 Tab14 Tab15_1 Tab15_2 TabRiconciliazione TabXX18 TabXX19 TabXX20)
set(CA_TEMPLATE_OUTPUTS)
foreach(stem IN LISTS CA_TEMPLATE_STEMS)
    list(APPEND CA_TEMPLATE_OUTPUTS "${CA_PROGRAM_DIR}/${stem}.vts")
endforeach()
file(GLOB CA_TEMPLATE_SOURCES CONFIGURE_DEPENDS "${CA_TEMPLATE_DATA_DIR}/*.csv")

file(GLOB CA_TEMPLATE_GENERATOR CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_LIST_DIR}/templates/generator/*.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/templates/generator/*.h")
add_executable(ca_make_templates ${CA_TEMPLATE_GENERATOR})
target_link_libraries(ca_make_templates PRIVATE ca_grid ca_store ca_options)
# A build tool, not part of the program folder.
set_target_properties(ca_make_templates PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

add_custom_command(OUTPUT ${CA_TEMPLATE_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:ca_make_templates> "${CA_TEMPLATE_DATA_DIR}" "${CA_PROGRAM_DIR}"
    DEPENDS ca_make_templates ${CA_TEMPLATE_SOURCES}
    COMMENT "Generating the table templates"
    VERBATIM)
add_custom_target(ca_templates ALL DEPENDS ${CA_TEMPLATE_OUTPUTS})

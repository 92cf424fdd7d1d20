# Report templates of the information forms: HTML layouts with placeholders of report
# variables (forms::ReportTemplate), with the survey year filled in.
file(GLOB CA_REPORT_TEMPLATES LIST_DIRECTORIES false "${CMAKE_CURRENT_LIST_DIR}/reports/*.frf.in")
foreach(source IN LISTS CA_REPORT_TEMPLATES)
    get_filename_component(name "${source}" NAME)
    string(REGEX REPLACE "\\.in$" "" name "${name}")
    configure_file("${source}" "${CA_PROGRAM_DIR}/${name}" @ONLY)
endforeach()

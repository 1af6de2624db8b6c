# Empties the test folders (temporary files and pictures) before a run; the marker's time
# tells later what this run made.
file(REMOVE_RECURSE "${TESTTMP}" "${PICTURES}")
file(MAKE_DIRECTORY "${TESTTMP}" "${PICTURES}")
file(TOUCH "${TESTTMP}/.run-started")

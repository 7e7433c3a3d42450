# cmake -DFORM=<form description> -DSEED=<seed file> -P FormSeed.cmake
# The main window's form description as a seed of the form fuzzer, which reads
# into a plain form: the root object's class becomes TForm.
file(READ "${FORM}" description)
string(REPLACE "class=\"TMainForm\"" "class=\"TForm\"" description "${description}")
file(WRITE "${SEED}" "${description}")

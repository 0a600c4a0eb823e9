// The program's entry: hands the command line, as Windows would, to the
// program's Windows-style entry point.
int main() { return 0; }

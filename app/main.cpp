// The executable's entry point; everything it does lives in the libraries.
int main(int, char**) { return 0; }

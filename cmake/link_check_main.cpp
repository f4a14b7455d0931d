// The program of a library's link check (qel_check_links in QelModule.cmake):
// it links the library whole and runs nothing of it.
int main() { return 0; }

// Links one library whole with nothing but the libraries it names: the
// build fails when any of its files needs a symbol from a floor above.
int main() { return 0; }

// Linked with both programs' libraries whole, as a fuzzer or a test may link them: a name the two
// programs share (their windows TForm1, Form1, ...) must be defined once for each, or the link
// fails.
int main() { return 0; }

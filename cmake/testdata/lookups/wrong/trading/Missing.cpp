// A month looked up through its throwing lookup, the catch meaning "not found".
bool HasBars(Symbol& symbol, const std::string& code) {
    try {
        return !symbol.FindContract(code)->GetRecords().empty();
    } catch (const std::exception&) {
        return false;  // "{" in a string and a } in a comment do not end the block
    }
}

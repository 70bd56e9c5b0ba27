# Turns a program's --help text into man page text that the formatter fills to
# the reader's width, instead of lines as wide as the terminal they were written for:
#  - a line at the left margin is a paragraph ("usage: ...", "commands:");
#  - a line indented by two starts an item: its words up to a gap of two spaces
#    are the tag, the rest (and any more deeply indented lines after it) the text;
#  - right after a usage line, an indented line is a further way to call the
#    program, or (two in) the description of the command.
function escape(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    return text
}
# Text at the start of an output line must not read as a request.
function line(text) {
    if (text ~ /^[.']/) {
        text = "\\&" text
    }
    print text
}
{
    match($0, /^ */)
    indent = RLENGTH
    text = substr($0, indent + 1)
    if (text == "") {
        state = ""
        next
    }
    text = escape(text)
    if (indent == 0) {
        print (state == "usage" || state == "paragraph") ? ".br" : ".PP"
        line(text)
        state = (tolower(text) ~ /^usage:/) ? "usage" : "paragraph"
    } else if (state == "usage" && indent > 2) {
        print ".br"
        line(text)
    } else if (state == "usage") {
        print ".PP"
        line(text)
        state = "item"
    } else if (indent == 2) {
        print ".TP"
        gap = index(text, "  ")
        if (gap > 0) {
            line(substr(text, 1, gap - 1))
            rest = substr(text, gap)
            sub(/^ +/, "", rest)
            line(rest)
        } else {
            line(text)
        }
        state = "item"
    } else {
        line(text)
    }
}

"""The shipped read-me: Shift-JIS as it declares, well nested, nothing of a draft left, and its example
city lines are lines of the shipped city list. What it says of the program is checked against the
program in readme_test.cpp."""
import html.parser
import os
import re
import unittest

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
VOID = {"meta", "br", "img", "hr", "link", "input"}


def Read(name):
    with open(os.path.join(RESOURCES, name), "rb") as f:
        return f.read()


class Nesting(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.open = []
        self.faults = []

    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.open.append(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.faults.append(f"</{tag}> at line {self.getpos()[0]}, open: {self.open[-3:]}")
        else:
            self.open.pop()


class ReadmeTest(unittest.TestCase):
    def setUp(self):
        self.bytes = Read("readme.htm")
        self.text = self.bytes.decode("cp932")  # strict: fails on any byte that is no Shift-JIS

    def test_declares_its_encoding(self):
        self.assertIn('<meta charset="Shift_JIS">', self.text)

    def test_every_element_is_closed_where_it_was_opened(self):
        parser = Nesting()
        parser.feed(self.text)
        parser.close()
        self.assertEqual(parser.faults, [])
        self.assertEqual(parser.open, [])

    def test_no_comment_or_placeholder_is_left(self):
        self.assertNotIn("<!--", self.text)
        for mark in ("ここに入ります", "ここに書きます", "準備中", "未定", "（仮）", "TODO", "FIXME", "XXX", "TBD"):
            self.assertNotIn(mark, self.text)

    def test_example_city_lines_are_lines_of_the_shipped_city_list(self):
        shipped = set(Read("citydata.csv").decode("cp932").splitlines())
        examples = [line for block in re.findall(r"<pre>(.*?)</pre>", self.text, re.S)
                    for line in block.splitlines() if re.fullmatch(r"[^,\s]+(,-?[\d.]+){3}", line)]
        self.assertTrue(examples)
        for line in examples:
            self.assertIn(line, shipped)


if __name__ == "__main__":
    unittest.main()

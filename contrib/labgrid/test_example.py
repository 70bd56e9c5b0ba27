"""pytest --lg-env env.yaml test_example.py: the terminal answers and runs a batch."""


def test_terminal_runs_batch(target, tmp_path):
    lcd = target.get_driver("VktLcdDriver")
    target.activate(lcd)
    info = lcd.info()
    assert info["Resolution"]
    batch = tmp_path / "clear.obf"
    width, height = (int(v) for v in info["Resolution"].split(" x "))
    batch.write_text(
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        f'<Document Ver="1.1" Model="VKT-A" Res="{height * 65536 + width}">'
        "<Commands><ClearScreen/></Commands></Document>"
    )
    result = lcd.run_batch(batch)
    assert result["summary"]["result"] == "passed"

#pragma once
// A small bit set over one 32-bit value; bit offsets wrap modulo 32. Size is the number of digits
// ToString shows.

#include <cstdint>
#include <string>

namespace zarvo {

class IBitMask {
public:
    virtual ~IBitMask() = default;
    virtual std::int32_t IntValue() const = 0;
    virtual int Size() const = 0;
    virtual void SetLength(int bits) = 0;
    virtual void Reset(std::int32_t value, int size) = 0;
    virtual void SetTrue(int offset) = 0;
    virtual void SetFalse(int offset) = 0;
    virtual void SetBit(int offset, bool flag) = 0;
    virtual bool GetBit(int offset) const = 0;
    // Binary without leading zeros, left-padded with '0' to Size digits; a negative value first has
    // 2^Size added (size 8: -1 shows as eight ones).
    virtual std::string ToString() const = 0;
};

class BitMask : public IBitMask {
public:
    std::int32_t IntValue() const override { return _intValue; }
    int Size() const override { return _size; }
    void SetLength(int bits) override;
    void Reset(std::int32_t value, int size) override;
    void SetTrue(int offset) override;
    void SetFalse(int offset) override;
    void SetBit(int offset, bool flag) override;
    bool GetBit(int offset) const override;
    std::string ToString() const override;

private:
    std::int32_t _intValue = 0;
    int _size = 8;
    std::int64_t _maxValue = 256;
};

}  // namespace zarvo
